#include "shell/Startup.hpp"

#include "shell/CF1.hpp"
#include "shell/Form1.hpp"
#include "shell/Module1.hpp"

namespace kelt {

Startup::Startup(Module1& m, std::function<void()> endProgram) : m_(m), endProgram_(std::move(endProgram)) {}
Startup::~Startup() { delete form1_; }

void Startup::Main() {
    InitialiseModule(m_);
    form1_ = new Form1(m_, endProgram_);
    form1_->Load();
    form1_->show();
}

void Startup::DialogClosed() {}

}  // namespace kelt
