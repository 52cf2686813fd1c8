// The speaking activities' place in the framework's screen table.
#pragma once

// Puts the lesson, karaoke and dictionary classes in the screen table under their command
// words.
void RegisterActivityScreens();
