#include "support/MainWindowFixture.h"

#include "platform/Platform.h"

namespace testing_support {

void MainWindowFixture::start() {
    form_ = std::make_unique<Form1>();
    form_->Form_Load();
    if (!platform::ProgramEnded())
        form_->show();
}

}  // namespace testing_support
