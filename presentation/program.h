// The program `frecuencias` from start to end: the window opens, and the program ends when it is
// closed.
#pragma once

#include <functional>

class QWidget;

namespace frecuencias {

// Runs the program and returns its exit status. `shown`, when given, is called with the window
// right after it has been shown (the start-up benchmark watches its first frame with it).
int RunProgram(int& argc, char* argv[], const std::function<void(QWidget&)>& shown = {});

} // namespace frecuencias
