#pragma once
// The menus' click: the "Button" clip played once at the main camera while sound is on ("soundKey" 0).
void MenuClick();
