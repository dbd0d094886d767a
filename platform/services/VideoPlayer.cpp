/*
 * Keeps a playing flag and a record that grows with every call, even one that repeats the current
 * state.
 */
#include "platform/services/VideoPlayer.h"

namespace engine {

void VideoPlayer::SetUrl(const std::string& address) {
    url = address;
    _record.push_back("source:" + address);
}

void VideoPlayer::Play() {
    _playing = true;
    _record.push_back("play");
}

void VideoPlayer::Pause() {
    _playing = false;
    _record.push_back("pause");
}

}  // namespace engine
