// Start-up: the system's font configuration is read on a second thread while the main thread
// connects to the display, the two slowest steps before the first frame. The thread is joined
// before the first widget is built, so no font code of the toolkit ever runs beside it; after
// start-up the program has one thread only.
#pragma once

#include <thread>

namespace frecuencias {

class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Returns once the configuration is loaded.
    void Wait();

private:
    std::thread thread_;
};

} // namespace frecuencias
