// The games' place in the framework's screen table.
#pragma once

// Puts every game's class in the screen table under its exercise name.
void RegisterGameScreens();
