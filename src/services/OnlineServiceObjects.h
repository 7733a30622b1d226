#pragma once
// The first scene's online-service object: analytics (FirebaseInit), notifications
// (FirebaseNotificationHandler) and the remote configuration reader (JsonReader, addresses from
// ServiceSettings). It survives scene loads. Calling again while it lives returns the same object.
class GameObject;

GameObject* CreateOnlineServices();
