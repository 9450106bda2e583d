#pragma once
#include <memory>

class QApplication;

namespace rigmere {

// The widget application the render mode photographs in, for as long as the
// mode runs: on Qt's offscreen platform unless another was chosen, at two
// device pixels per point whatever scale the environment holds, with the
// report fonts registered and Qt's own diagnostics kept off the command
// line's output (a fatal one is the command line's error line).
// An application that already exists is used as it is.
class RenderApplication {
public:
    RenderApplication();
    ~RenderApplication();
    RenderApplication(const RenderApplication&) = delete;
    RenderApplication& operator=(const RenderApplication&) = delete;

private:
    int argc_ = 1;
    char name_[8] = "rigmere";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

}  // namespace rigmere
