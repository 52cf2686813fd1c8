#include "content/CurrentPlace.h"

// Lives here until the navigator, its only writer, takes it over.
int g_currentPlace = 0;
