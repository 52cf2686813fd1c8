// The place now open: a place number 1..23, 0 when none. The navigator sets it when it
// opens a place and resets it when it goes home; everything else only reads it.
#pragma once

extern int g_currentPlace;
