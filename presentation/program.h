// The program `frecuencias` from start to end: the window opens, analyses the data file given on
// the command line if there is one, and the program ends when the window is closed. --help and
// --version print their text and open no window.
#pragma once

#include <functional>

class QWidget;

namespace frecuencias {

// Runs the program and returns its exit status. `shown`, when given, is called with the window
// right after it has been shown (the start-up benchmark watches its first frame with it).
int RunProgram(int& argc, char* argv[], const std::function<void(QWidget&)>& shown = {});

} // namespace frecuencias
