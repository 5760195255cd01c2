#pragma once
// The desktop's part of the program: the window, or the script player headless, the sound track
// of --sound-out, the menu font's and the window module's places, the kept settings' file, the
// network rooms' copies through a WebSocket.

#include "app/program.h"
#include "headless/sound_file.h"
#include "headless/sound_track_host.h"

namespace quadrake {

class DesktopProgram : public ProgramHost {
public:
    void Prepare(const Options& options) override;
    std::filesystem::path DataDir() const override;
    std::unique_ptr<SettingsStore> KeptSettingsStore() const override;
    int OpenOutputs(const Options& options, std::vector<RunOutput>& outputs) override;
    std::unique_ptr<Host> OpenHost(const Options& options, std::optional<Script> script, Machine& machine,
                                   Game& game) override;
    int Finish() override;
    int PlayRoom(const Options& options, std::optional<Script> hand) override;

private:
    std::optional<SoundFile> soundFile_;  // the file of --sound-out
    SoundTrackHost* soundTrack_ = nullptr;
};

}  // namespace quadrake
