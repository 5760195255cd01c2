#include "net/following_host.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "extras/room_seat.h"
#include "machine/services.h"
#include "net/protocol.h"
#include "net/state_hash.h"
#include "replay/recorder.h"
#include "replay/script_player.h"

namespace quadrake {

namespace {

constexpr double kPollMs = 1;
// The lead's lines go out every 50 ms of the game's clock, at once after a press or a key.
constexpr double kBatchMs = 50;
// How long a copy with a window waits for the stream before it presents a frame again.
constexpr double kFramePatienceSeconds = 0.01;
// A copy without a window only waits; it still looks up now and then.
constexpr double kPatienceSeconds = 1;

std::string Wait(double ms) { return "wait " + std::to_string(static_cast<long long>(ms)); }

bool IsWait(const std::string& line) { return line.rfind("wait ", 0) == 0; }

double WaitMs(const std::string& line) { return std::stod(line.substr(5)); }

// A press, a release or a key goes out at once, for the others to see the shot without delay.
bool Urgent(const std::string& line) { return !IsWait(line) && line.rfind("mouse", 0) != 0; }

}  // namespace

FollowingHost::FollowingHost(Game& game, InputState& input, const Screen& screen, int seat,
                             RoomStream& stream, std::unique_ptr<Host> hand)
    : game_(&game), input_(input), screen_(screen), seat_(seat), stream_(stream), hand_(std::move(hand)),
      handInput_(input) {
    game_->extras.room.leadPasses = [this](int lead) { AtPoint(lead); };
}

FollowingHost::~FollowingHost() { game_->extras.room.leadPasses = nullptr; }

void FollowingHost::StartAgain(Game& game) {
    game_ = &game;
    game_->extras.room.leadPasses = [this](int lead) { AtPoint(lead); };
    reader_ = ScriptReader("stream");
    next_ = 0;
    nowMs_ = 0;
    atPoint_ = false;
    pointLead_ = 0;
    hashedTurns_ = 0;
    batch_.clear();
    batchStartMs_ = 0;
    for (const std::string& line : again_) Append(line);
    again_.clear();
    catchingUp_ = true;
}

bool FollowingHost::Leads() const {
    // A seat the stream says away leads nothing, though its turn is on (his flight): the server's
    // clock runs it until the stream says him back.
    return seat_ > 0 && !closed_ && !atPoint_ && !catchingUp_ && game_->extras.room.lead == seat_ &&
           game_->extras.room.presence[static_cast<std::size_t>(seat_)] == SeatPresence::Here;
}

template <typename F>
void FollowingHost::WithHand(F f) {
    // A catch-up shows the hand nothing: it plays what is long past, as fast as it goes.
    if (!hand_ || catchingUp_) return;
    // What the hand types, turns or clicks while another seat leads changes nothing, now or once
    // this seat leads again; what it typed while its seat led waits for the seat's next lead (a
    // key typed in the player's own flight is for his next turn). What it holds down stays held.
    const bool leads = Leads();
    const std::size_t keys = handInput_.keys.size();
    const int wheel = handInput_.wheel;
    const int latched = handInput_.buttonsLatched;
    std::swap(input_, handInput_);
    try {
        f();
    } catch (...) {
        std::swap(input_, handInput_);
        throw;
    }
    std::swap(input_, handInput_);
    if (leads) return;
    handInput_.keys.resize(std::min(keys, handInput_.keys.size()));
    handInput_.wheel = wheel;
    handInput_.buttonsLatched &= latched;
}

void FollowingHost::Poll() {
    WithHand([this] { hand_->Poll(); });
    if (Leads()) WriteHand();
    AwaitStream(nowMs_, true);
    RunUntil(nowMs_, true);
    // A room that has closed ends the copy where a replay of its log ends.
    if (closed_ && next_ == reader_.Read().actions.size() && nowMs_ > EndMs()) throw ProgramEnd{0};
    nowMs_ += kPollMs;
}

void FollowingHost::Delay(double seconds) {
    if (!(seconds > 0)) return;
    WithHand([this, seconds] {
        hand_->Delay(seconds);
        input_.EndPause();
    });
    const double endMs = nowMs_ + seconds * 1000;
    if (Leads() && EndMs() < endMs) WriteOwn(Wait(std::ceil(endMs) - EndMs()));
    AwaitStream(endMs, false);
    RunUntil(endMs, false);
    nowMs_ = endMs;
    if (Leads() && nowMs_ - batchStartMs_ >= kBatchMs) FlushLead();
}

double FollowingHost::ClockSeconds() { return kNoonSeconds + nowMs_ / 1000; }

void FollowingHost::MouseMoved() {
    // The game moved the mouse itself: the hand's follows, as the pointer of a window does.
    handInput_.mouse = input_.mouse;
    WithHand([this] { hand_->MouseMoved(); });
}

void FollowingHost::SetStatus(const std::string& status) {
    if (hand_) hand_->SetStatus(status);
}

void FollowingHost::PlaySound(const SoundCue& cue) {
    if (hand_ && !catchingUp_) hand_->PlaySound(cue);
}

void FollowingHost::Append(const std::string& line) {
    if (const std::string fault = StreamLineFault(line, LineSender::Server); !fault.empty())
        throw StreamFault(fault);
    reader_.ReadLine(line);
}

void FollowingHost::AwaitStream(double timeMs, bool poll) {
    while (!closed_ && (poll ? EndMs() <= timeMs : EndMs() < timeMs)) {
        Fetch();
        // Caught up where its own seat leads: the stream goes on with the hand from here.
        if (!Leads()) continue;
        if (poll) {
            WriteHand();
        } else {
            WriteOwn(Wait(std::ceil(timeMs) - EndMs()));
        }
    }
}

void FollowingHost::Fetch() {
    // All that came as a catch-up has been played: the copy waits for the stream.
    catchingUp_ = false;
    std::vector<std::string> lines;
    const double patience = hand_ ? kFramePatienceSeconds : kPatienceSeconds;
    const RoomStream::Came came = stream_.Await(lines, patience);
    Take(came, lines);
    // The window goes on presenting frames and taking the hand's events, which reach nothing.
    if (came == RoomStream::Came::Nothing) {
        WithHand([this] {
            hand_->Poll();
            input_.keys.clear();
            input_.buttonsLatched = 0;
        });
    }
}

void FollowingHost::Take(RoomStream::Came came, std::vector<std::string>& lines) {
    if (came == RoomStream::Came::Again) {
        again_ = std::move(lines);
        throw GameStartsAgain{};
    }
    for (const std::string& line : lines) Append(line);
    if (came == RoomStream::Came::Closed) closed_ = true;
    if (came == RoomStream::Came::CatchUp) catchingUp_ = true;
}

void FollowingHost::RunUntil(double timeMs, bool poll) {
    const std::vector<ScriptAction>& actions = reader_.Read().actions;
    const int mode = screen_.Mode();
    while (next_ < actions.size()) {
        const ScriptAction& action = actions[next_];
        if (action.kind == ScriptAction::Kind::Lead) break;  // taken where the lead passes
        if (poll ? action.timeMs > timeMs : action.timeMs >= timeMs) break;
        ++next_;
        switch (action.kind) {
        case ScriptAction::Kind::Mouse: input_.MoveMouse(action.y, action.x, mode); break;
        case ScriptAction::Kind::Press: input_.PressButton(action.button); break;
        case ScriptAction::Kind::Release: input_.ReleaseButton(action.button); break;
        case ScriptAction::Kind::Key: input_.keys.push_back(action.text); break;
        case ScriptAction::Kind::Wheel: input_.wheel += action.x; break;
        case ScriptAction::Kind::Seat: ChangeSeat(*game_, action.x, action.text); break;
        default: throw StreamFault("a line the stream may not hold");
        }
    }
}

void FollowingHost::WriteHand() {
    std::vector<std::string> lines;
    // The mouse as the game would read it: a mode switch may have left the hand's outside the new
    // mode's range, where the game's never is.
    const int mode = screen_.Mode();
    const MousePosition hand{std::clamp(handInput_.mouse.x, 0, MouseRangeX(mode)),
                             std::clamp(handInput_.mouse.y, 0, MouseRangeY(mode))};
    if (hand.x != input_.mouse.x || hand.y != input_.mouse.y) {
        lines.push_back("mouse " + std::to_string(hand.x) + " " + std::to_string(hand.y));
    }
    const std::vector<std::string> buttons = ButtonLines(
        ButtonBits{input_.buttonsDown, 0}, ButtonBits{handInput_.buttonsDown, handInput_.buttonsLatched});
    lines.insert(lines.end(), buttons.begin(), buttons.end());
    for (const std::string& key : handInput_.keys) lines.push_back(KeyLine(key));
    const std::vector<std::string> wheel = WheelLines(handInput_.wheel);
    lines.insert(lines.end(), wheel.begin(), wheel.end());
    handInput_.keys.clear();
    handInput_.wheel = 0;
    handInput_.buttonsLatched = 0;
    // The hand's lines come at the stream's end, which no poll or pause has passed (each waited for
    // the stream to reach past it): this poll's time, or the next poll's after a pause that ended
    // within a millisecond; so the game takes them at the same poll here, in every copy and in a
    // replay of the log.
    bool urgent = false;
    if (!lines.empty()) {
        for (const std::string& line : lines) {
            urgent = urgent || Urgent(line);
            WriteOwn(line);
        }
    }
    const double pastMs = std::floor(nowMs_) + 1;
    if (EndMs() < pastMs) WriteOwn(Wait(pastMs - EndMs()));
    if (urgent || nowMs_ - batchStartMs_ >= kBatchMs) FlushLead();
}

void FollowingHost::WriteOwn(const std::string& line) {
    if (batch_.empty()) batchStartMs_ = nowMs_;
    reader_.ReadLine(line);
    // Waits one after the other go out as their sum: a poll's wait would be a line a millisecond.
    if (IsWait(line) && !batch_.empty() && IsWait(batch_.back())) {
        batch_.back() = Wait(WaitMs(batch_.back()) + WaitMs(line));
        return;
    }
    batch_.push_back(line);
}

void FollowingHost::Flush() {
    if (batch_.empty()) return;
    if (!stream_.Send(batch_)) closed_ = true;
    batch_.clear();
}

void FollowingHost::FlushLead() {
    Flush();
    // While it leads, the copy looks for a repair after each batch: once its game has come apart
    // from the room's, what it plays is void.
    std::vector<std::string> lines;
    Take(stream_.Await(lines, 0), lines);
}

void FollowingHost::AtPoint(int lead) {
    Flush();
    const int turns = game_->extras.room.turnsPlayed;
    if (turns > hashedTurns_) {
        // A catch-up's turns are long past: the server has checked them, and the first turn
        // after it checks all that came before.
        if (!catchingUp_) {
            const std::string state = HashedStateText(*game_, input_);
            stream_.Hashed(turns, Fnv1a64(state), state);
        }
        hashedTurns_ = turns;
    }
    atPoint_ = true;
    pointLead_ = lead;
    const std::vector<ScriptAction>& actions = reader_.Read().actions;
    // A room that has closed has no more marks: the copy goes on as a replay of its log does.
    while (!closed_ && next_ == actions.size()) Fetch();
    if (next_ < actions.size()) {
        const ScriptAction& mark = actions[next_];
        if (mark.kind != ScriptAction::Kind::Lead) {
            throw StreamFault("line " + std::to_string(mark.line) +
                              " of the stream comes where the lead passes");
        }
        if (mark.x != lead) {
            throw StreamFault("the stream passes the lead to " + std::to_string(mark.x) +
                              " where this game passes it to " + std::to_string(lead));
        }
        ++next_;
    }
    atPoint_ = false;
    batchStartMs_ = nowMs_;
}

}  // namespace quadrake
