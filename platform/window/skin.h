#pragma once
// A skin: one consistent look (Qt's Fusion style with a light blue palette)
// for every window of the application, the current ones and all later ones,
// applied at start-up by the program that wants it.
namespace zadkit::platform::window {

// Attaches the skin to the application's windows. Returns 1 on success, 0
// when no application exists.
int SkinH_Attach();
// With 1, shades each window's background with a light gradient from top to
// bottom ("aero"); with 0, a plain background. Returns 1, or 0 when the skin
// is not attached.
int SkinH_SetAero(int enable);

}  // namespace zadkit::platform::window
