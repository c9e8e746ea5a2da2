#pragma once
// Drives real modal windows (a dialog opened with exec() by the code under
// test): queue the steps first, then make the blocking call. Each step runs
// once a new modal window is active and receives it.
#include <QWidget>
#include <functional>

namespace kolvar::test {

// Runs step(modal) once a modal widget other than `except` is up and active.
// Fails the test if none appears within timeoutMs.
void whenModal(std::function<void(QWidget*)> step, int timeoutMs = 5000, QWidget* except = nullptr);

}  // namespace kolvar::test
