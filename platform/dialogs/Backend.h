// Inside platform/dialogs: the window system that shows dialogs (GTK), or none (headless).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dialogs/FileDialog.h"
#include "platform/win/WinTypes.h"

namespace dialogs {

class Backend {
public:
    virtual ~Backend() = default;
    // Runs the chooser modally on the calling thread; the chosen path in Windows form, or
    // nothing when cancelled.
    virtual std::optional<std::string> RunFileDialog(const FILEDIALOGREQUEST& request) = 0;
};

// Null while headless.
Backend* CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);

// Headless answers (Headless.h keeps the public side).
std::optional<std::string> HeadlessFileDialog(const FILEDIALOGREQUEST& request);

}  // namespace dialogs
