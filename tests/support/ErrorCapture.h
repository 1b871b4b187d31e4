// Records fatal script errors instead of ending the test process.
#pragma once

#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"

class ErrorCapture {
public:
    ErrorCapture() {
        saved_ = Error_GetHandlers();
        Messages().clear();
        Error_SetHandlers({[](const char* m, bool) { Messages().push_back(m); }, [](int) {}, nullptr});
    }
    ~ErrorCapture() {
        Error_SetHandlers(saved_);
        Error_ResetState();
    }
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    const std::vector<std::string>& messages() const { return Messages(); }
    std::string last() const { return Messages().empty() ? std::string() : Messages().back(); }

private:
    ErrorHandlers saved_;
};
