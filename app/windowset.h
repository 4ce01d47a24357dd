#pragma once

class Application;

// Creates the program's three windows once, in the order trainer, about,
// help; the trainer window, created first, is the main window.
void createWindowSet(Application &application);
