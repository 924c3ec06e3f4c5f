// Registration of the standard control classes.
#ifndef PLATFORM_USER_CONTROLS_STANDARD_CONTROLS_H
#define PLATFORM_USER_CONTROLS_STANDARD_CONTROLS_H

// Registers "BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX" and
// "SCROLLBAR" as global classes.  Calling it again does nothing.
void RegisterStandardControls();

#endif
