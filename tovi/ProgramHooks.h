// What the program's entry does before start-up: it puts the screens of every layer that
// is built into the framework's table of screen classes, and gives the lower parts the
// calls they wait for (sounds for the widgets, the button state for the sound channels,
// the child's avatar for the cursors, the screen's timers and the transition for the
// mascot). Each of these fails silently when missing, so the program's test checks them.
#pragma once

void InstallProgramHooks();
