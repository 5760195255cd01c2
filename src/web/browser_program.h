#pragma once
// The browser's part of the program: the page's canvas, localStorage for the kept settings and
// the seats' tokens, the page's WebSocket to a network room, and the options that only the
// desktop has refused.

#include "app/program.h"

namespace quadrake {

class BrowserProgram : public ProgramHost {
public:
    void Prepare(const Options& options) override;
    std::filesystem::path DataDir() const override { return {}; }
    std::unique_ptr<SettingsStore> KeptSettingsStore() const override;
    int OpenOutputs(const Options& /*options*/, std::vector<RunOutput>& /*outputs*/) override { return 0; }
    std::unique_ptr<Host> OpenHost(const Options& options, std::optional<Script> script, Machine& machine,
                                   Game& game) override;
    int Finish() override { return 0; }
    int PlayRoom(const Options& options, std::optional<Script> hand) override;
};

}  // namespace quadrake
