#include "engine/replay/ReplaySession.h"

namespace engine {
namespace {
ReplaySession* g_current = nullptr;
const ReplayHeader kNoHeader{};
}  // namespace

std::unique_ptr<ReplaySession> ReplaySession::Record(const std::string& path,
                                                     const ReplayHeader& header, std::string& why) {
    std::unique_ptr<ReplaySession> session(new ReplaySession());
    session->_writer = std::make_unique<ReplayWriter>();
    if (!session->_writer->Open(path, header, why)) return nullptr;
    session->_pending.reserve(256);
    return session;
}

std::unique_ptr<ReplaySession> ReplaySession::RecordInMemory(const ReplayHeader& header,
                                                             std::string& why) {
    std::unique_ptr<ReplaySession> session(new ReplaySession());
    session->_writer = std::make_unique<ReplayWriter>();
    if (!session->_writer->OpenMemory(header, why)) return nullptr;
    session->_pending.reserve(256);
    return session;
}

std::unique_ptr<ReplaySession> ReplaySession::Play(const std::string& path, std::string& why) {
    std::unique_ptr<ReplaySession> session(new ReplaySession());
    session->_reader = std::make_unique<ReplayReader>();
    if (!session->_reader->Open(path, why)) return nullptr;
    return session;
}

ReplaySession* ReplaySession::Current() { return g_current; }
void ReplaySession::SetCurrent(ReplaySession* session) { g_current = session; }

void ReplaySession::NoteInCurrent(const ReplayEvent& event) {
    if (g_current) g_current->Note(event);  // a session that plays back notes nothing
}

ReplaySession::~ReplaySession() {
    if (g_current == this) g_current = nullptr;
}

const ReplayHeader& ReplaySession::header() const {
    return _reader ? _reader->header() : kNoHeader;
}

void ReplaySession::Note(const ReplayEvent& event) {
    if (!recording()) return;
    // Input::BeginFrame twice with nothing between settles everything; a third changes
    // nothing. A long pause (its steps run no frame) would otherwise fill one frame past
    // what a frame may hold.
    const std::size_t n = _pending.size();
    if (event.kind == ReplayEventKind::InputFrame && n >= 2 &&
        _pending[n - 1].kind == ReplayEventKind::InputFrame &&
        _pending[n - 2].kind == ReplayEventKind::InputFrame)
        return;
    // A flood between two frames (hundreds of events) is still kept whole; the buffer grows
    // once and keeps its size.
    _pending.push_back(event);
}

void ReplaySession::FrameRan(uint32_t stepUnits) {
    if (!recording()) return;
    _writer->BeginFrame(stepUnits);
    for (const ReplayEvent& e : _pending) _writer->Event(e);
    _pending.clear();
    _units += stepUnits;
    if (_units >= (_seconds + 1) * ReplayFrame::kUnitsPerSecond) {
        _writer->EndSecond(Hash());
        ++_seconds;
    }
    if (_finishAfterFrame) Finish();
}

void ReplaySession::Finish() {
    if (!recording() || !_writer->isOpen()) return;
    if (!_pending.empty()) {
        _finishAfterFrame = false;  // this last frame must not end the session a second time
        FrameRan(0);
    }
    _ended = true;
    _writer->Finish(Hash());
}

const ReplayFrame* ReplaySession::NextFrame() {
    if (!_reader || _next >= _reader->frames().size()) return nullptr;
    return &_reader->frames()[_next++];
}

void ReplaySession::FramePlayed() {
    if (!_reader) return;
    const auto& seconds = _reader->seconds();
    if (_second >= seconds.size()) return;
    const ReplayReader::Second& s = seconds[_second];
    if (_next != s.firstFrame + s.frameCount) return;
    if (Hash() != s.hash && _firstMismatch < 0) _firstMismatch = static_cast<long>(_second);
    ++_second;
    ++_checked;
}

}  // namespace engine
