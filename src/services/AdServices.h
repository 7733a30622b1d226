#pragma once
// The ad facade with the reward callbacks, and the ad manager: made once, in the first scene, and kept
// across every scene load. Later calls find them and do nothing.
void CreateAdServices();
