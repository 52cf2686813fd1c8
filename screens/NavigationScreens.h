// The navigation screens in the framework's table of screen classes: what the navigator
// builds for "introduction", "identification", "home", "exercise" and "summary", the
// score gauge of the games, the credits screen that the application runs, the quit window
// of the world screens, the closing credits and the home screen's view size. The program's entry calls it before the first screen.
#pragma once

void RegisterNavigationScreens();
