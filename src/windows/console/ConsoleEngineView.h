#pragma once
#include "windows/common/PageFrame.h"
#include "windows/console/model/ConsoleEngineModel.h"

namespace rigmere {

// The engine page of a console report: five tables under the engine's name.
class ConsoleEngineView : public PageFrame {
public:
    ConsoleEngineView(const ConsoleFile& file, const ConsoleEngine& engine, QWidget* parent = nullptr);

    const ConsoleEngineModel& model() const { return model_; }

private:
    ConsoleEngineView(ConsoleEngineModel model, QWidget* parent);
    ConsoleEngineModel model_;
};

}  // namespace rigmere
