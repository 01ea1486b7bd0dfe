#pragma once
// Test side of the engine log: an error message fails the running test unless the test said it
// expects one that contains a given text; a warning fails it unless a WarningCapture takes it.

#include <string>
#include <vector>

namespace testsupport {

class ExpectedError {
public:
    explicit ExpectedError(std::string fragment);
    ~ExpectedError();
    ExpectedError(const ExpectedError&) = delete;
    ExpectedError& operator=(const ExpectedError&) = delete;
    int Count() const;

private:
    std::string Fragment;
};

} // namespace testsupport
