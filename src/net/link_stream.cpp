#include "net/link_stream.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>

#include "net/following_host.h"
#include "net/script_hand.h"

namespace quadrake {

namespace {

// How often a copy looks for what the link has received while it waits, in seconds.
constexpr double kLookEvery = 0.001;
// The least time between two sends of the lead's lines.
constexpr auto kSendEvery = std::chrono::milliseconds(30);
// The states kept for a repair: the server holds no more hashes of a connection than this
// waiting for its own copy to play their turns, so a repair names one of these.
constexpr std::size_t kKeptStates = 8;

// A seat's presence as the server words it, as the board shows it.
BoardPresence OnBoard(SeatsMessage::Presence presence) {
    switch (presence) {
    case SeatsMessage::Presence::Here: return BoardPresence::Here;
    case SeatsMessage::Presence::Away: return BoardPresence::Away;
    case SeatsMessage::Presence::Computer: return BoardPresence::Computer;
    case SeatsMessage::Presence::Open: return BoardPresence::Open;
    }
    return BoardPresence::Open;
}

}  // namespace

void ShowSeats(const SeatsMessage& seats, RoomBoard& board) {
    board.seats.fill(BoardPresence::Open);
    for (const auto& [seat, presence] : seats.seats) {
        if (seat >= 1 && seat <= MaxPlayers) board.seats[static_cast<std::size_t>(seat)] = OnBoard(presence);
    }
    board.spectators = seats.spectators;
    board.changes += 1;
}

SeatInRoom AwaitSeat(RoomLink& link, double patienceSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(patienceSeconds);
    std::optional<Seated> seated;
    while (std::chrono::steady_clock::now() < until) {
        if (const std::optional<std::string> ended = link.Ended()) throw std::runtime_error(*ended);
        const std::optional<ServerMessage> message = link.Receive();
        if (!message) {
            link.Pause(kLookEvery);
            continue;
        }
        if (const auto* seat = std::get_if<Seated>(&*message)) seated = *seat;
        const auto* log = std::get_if<Log>(&*message);
        if (!seated || !log) continue;
        const LoggedRoom logged = ReadLoggedRoom(log->lines);
        return SeatInRoom{
            seated->room, seated->seat, seated->token, logged.start,
            std::vector<std::string>(log->lines.begin() + static_cast<std::ptrdiff_t>(logged.firstLines),
                                     log->lines.end())};
    }
    throw std::runtime_error("the server did not seat this player in the room within " +
                             std::to_string(static_cast<int>(patienceSeconds)) + " s");
}

LinkStream::LinkStream(RoomLink& link, std::vector<std::string> stream)
    : link_(link), first_(std::move(stream)) {}

RoomStream::Came LinkStream::Await(std::vector<std::string>& lines, double patienceSeconds) {
    if (!first_.empty()) {
        lines.insert(lines.end(), first_.begin(), first_.end());
        played_.insert(played_.end(), first_.begin(), first_.end());
        first_.clear();
        return Came::CatchUp;
    }
    const std::size_t from = lines.size();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(patienceSeconds);
    for (;;) {
        while (std::optional<ServerMessage> message = link_.Receive()) {
            if (const auto* stream = std::get_if<Stream>(&*message)) {
                lines.insert(lines.end(), stream->lines.begin(), stream->lines.end());
            } else if (const auto* log = std::get_if<Log>(&*message)) {
                // The link took its seat again: the server's stream is the log's after its first
                // lines, which goes on from what this copy has played and been given.
                const auto stream =
                    log->lines.begin() + static_cast<std::ptrdiff_t>(ReadLoggedRoom(log->lines).firstLines);
                const std::size_t had = played_.size() + (lines.size() - from);
                const bool goesOn = static_cast<std::size_t>(log->lines.end() - stream) >= had &&
                                    std::equal(played_.begin(), played_.end(), stream) &&
                                    std::equal(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                                               stream + static_cast<std::ptrdiff_t>(played_.size()));
                if (!goesOn) {
                    // The copy played lines of its own lead that the server never took (its link
                    // was gone before they came), or it had a stream the room's is not: it plays
                    // the room's log again from the start, as a repaired copy does.
                    lines.assign(stream, log->lines.end());
                    played_ = lines;
                    states_.clear();
                    return Came::Again;
                }
                lines.insert(lines.end(), stream + static_cast<std::ptrdiff_t>(had), log->lines.end());
            } else if (const auto* seats = std::get_if<SeatsMessage>(&*message)) {
                if (board_) ShowSeats(*seats, *board_);
            } else if (const auto* repair = std::get_if<Repair>(&*message)) {
                // The whole log holds what came before it too; what comes after it follows it.
                std::size_t firstLines = 0;
                try {
                    firstLines = ReadLoggedRoom(repair->lines).firstLines;
                } catch (const std::runtime_error& error) {
                    throw StreamFault(std::string("the server's repair: ") + error.what());
                }
                lines.assign(repair->lines.begin() + static_cast<std::ptrdiff_t>(firstLines),
                             repair->lines.end());
                played_ = lines;
                const auto kept = states_.find(repair->turn);
                Replaying replaying{repair->turn, kept == states_.end() ? "" : kept->second};
                // A state too long for a message stays here: the server has its own alone then.
                if (MessageText(ClientMessage(replaying)).size() > kLongestMessageBytes)
                    replaying.state.clear();
                link_.Send(replaying);
                states_.clear();
                return Came::Again;
            }
        }
        played_.insert(played_.end(), lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
        if (lines.size() > from) return Came::Lines;
        if (link_.Ended()) return Came::Closed;
        if (std::chrono::steady_clock::now() >= until) return Came::Nothing;
        link_.Pause(kLookEvery);
    }
}

bool LinkStream::Send(const std::vector<std::string>& lines) {
    if (link_.Ended()) return false;
    const std::chrono::duration<double> wait = lastSent_ + kSendEvery - std::chrono::steady_clock::now();
    if (wait.count() > 0) link_.Pause(wait.count());
    lastSent_ = std::chrono::steady_clock::now();
    played_.insert(played_.end(), lines.begin(), lines.end());
    link_.Send(InputLines{lines});
    return true;
}

void LinkStream::Hashed(int turn, std::uint64_t hash, std::string_view state) {
    link_.Send(TurnHashMessage{turn, hash});
    states_[turn] = state;
    if (states_.size() > kKeptStates) states_.erase(states_.begin());
}

std::string PlaySeat(const SeatInRoom& seat, RoomStream& stream, const MakeHand& makeHand,
                     const std::filesystem::path& dataDir) {
    return PlayRoomCopy(seat.start, dataDir, [&](Machine& machine, Game& game) {
        // The hand asks the host, made after it, whether the seat leads.
        auto following = std::make_shared<FollowingHost*>(nullptr);
        std::unique_ptr<Host> hand;
        if (makeHand)
            hand = makeHand(machine, game, [following]() -> const FollowingHost& { return **following; });
        // The ONLINE page's board: the room, the copy's seat, and who sits where as the link hears it.
        RoomBoard& board = game.extras.online.board;
        board.code = seat.room;
        board.ownSeat = seat.seat;
        stream.ShowSeatsOn(board);
        auto host = std::make_unique<FollowingHost>(game, machine.inputState, machine.screen, seat.seat,
                                                    stream, std::move(hand));
        *following = host.get();
        return host;
    });
}

std::string PlaySeat(const SeatInRoom& seat, RoomStream& stream, std::optional<Script> hand,
                     const std::filesystem::path& dataDir) {
    MakeHand makeHand;
    if (hand) {
        makeHand = [&hand](Machine& machine, Game& /*game*/, const CopyOf& copy) {
            return std::make_unique<ScriptHand>(std::move(*hand), machine.screen, machine.inputState,
                                                [copy] { return copy().Leads(); });
        };
    }
    return PlaySeat(seat, stream, makeHand, dataDir);
}

}  // namespace quadrake
