// Registers the demo's resources as C++ data: strings (title, document
// string, command prompts, the clock pane), the menu, the accelerators, the
// toolbar strip and the dialog templates.
#ifndef TOOLS_DEMO_DEMO_RESOURCES_H
#define TOOLS_DEMO_DEMO_RESOURCES_H

namespace demo {

// Safe to call more than once; later calls register the same data again.
void RegisterDemoResources();

}  // namespace demo

#endif
