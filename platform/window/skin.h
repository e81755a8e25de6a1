#pragma once
// The skin kit of Titlesmith: one consistent look for all of a program's
// windows, applied at start-up. The names are those the program calls.
namespace zadkit::window {

// Attaches the skin to the application's windows (the current and all later
// ones). Returns 1, as the kit reports success; 0 when no application exists.
int SkinH_Attach();
// With 1, gives the windows the translucent-looking "aero" shading; with 0,
// the plain skin. Returns 1, or 0 when the skin is not attached.
int SkinH_SetAero(int enable);

}  // namespace zadkit::window
