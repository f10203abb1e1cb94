// Test support: scripted receivers on the master side of a serial port's pseudo-terminal (the
// slave linked where the unit looks for the board's device; see uart_fixture.h). Each talks
// only while the line's speed, as the unit set it on the slave, equals its own rate; it hears
// commands only at that speed too, follows the rate commands sent to it and keeps every byte it
// receives.
//   u-blox:  NMEA at its rate (RMC, GGA, GSA, GSV with fixed satellites); answers "$PUBX,04"
//            with a PUBX,04 sentence; "$PUBX,41,1,...,R,0" moves it to rate R.
//   Navorb:  starts in its binary protocol (a framed message each second); the switch-to-NMEA
//            frame (message 0x81) and "$PSRF100,1,R,..." move it to NMEA at rate R,
//            "$PSRF100,0,R,..." back to binary at R; in NMEA it answers "$PSRF101" with PSRF150.
//   compass: "$PKDV160" heading sentences only.
// Needs -pthread (the receiver runs in a thread of its own).
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "nmea_text.h"
#include "uart_fixture.h"

namespace receiver_test {

enum class Model { Ublox, Navorb, Compass };

using nmea_text::Nmea;

// A binary frame of the Navorb protocol: A0 A2, length, payload, 15-bit sum, B0 B3.
inline std::string NavorbFrame(const std::string& payload)
{
  unsigned sum = 0;
  for (char c : payload) sum = (sum + (unsigned char)c) & 0x7FFF;
  std::string f = {(char)0xA0, (char)0xA2, (char)(payload.size() >> 8), (char)(payload.size() & 0xFF)};
  return f + payload + std::string{(char)(sum >> 8), (char)(sum & 0xFF), (char)0xB0, (char)0xB3};
}

inline int RateOfSpeed(speed_t s)
{
  switch (s) {
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
  }
}

// The fixed sky of the scripted receivers: PRN, elevation, azimuth, CNO; the first eight are
// used in the fix.
struct Sat {
  int prn, elevation, azimuth, cno;
};
inline const std::vector<Sat>& Sky()
{
  static const std::vector<Sat> sky = {{2, 61, 35, 45},  {5, 42, 88, 47},  {7, 15, 130, 33}, {9, 73, 170, 49},
                                       {13, 28, 214, 40}, {16, 55, 251, 44}, {20, 9, 292, 25}, {24, 36, 330, 41},
                                       {27, 5, 12, 18},  {30, 20, 190, 22}};
  return sky;
}

// One second of NMEA output of a receiver with a 3-D fix, at a fixed time and place.
inline std::string FixSentences()
{
  std::string out = Nmea("GPRMC,130000.00,A,2618.07440,N,07828.46700,W,5.4,123.4,161225,,,A");
  out += Nmea("GPGGA,130000.00,2618.07440,N,07828.46700,W,1,08,0.9,12.0,M,-30.0,M,,");
  std::string gsa = "GPGSA,A,3";
  for (int i = 0; i < 12; i++) gsa += i < 8 ? "," + std::to_string(Sky()[(size_t)i].prn) : ",";
  out += Nmea(gsa + ",1.6,0.9,1.3");
  const int n = (int)Sky().size(), msgs = (n + 3) / 4;
  for (int m = 0; m < msgs; m++) {
    std::string gsv = "GPGSV," + std::to_string(msgs) + "," + std::to_string(m + 1) + "," + std::to_string(n);
    for (int i = m * 4; i < n && i < m * 4 + 4; i++) {
      const Sat& s = Sky()[(size_t)i];
      char f[40];
      snprintf(f, sizeof f, ",%02d,%02d,%03d,%02d", s.prn, s.elevation, s.azimuth, s.cno);
      gsv += f;
    }
    out += Nmea(gsv);
  }
  return out;
}

class ScriptedReceiver {
 public:
  ScriptedReceiver(Model model, int rate) : model_(model), rate_(rate), binary_(model == Model::Navorb) {}
  ~ScriptedReceiver()
  {
    Stop();
    line_.Close();
  }
  ScriptedReceiver(const ScriptedReceiver&) = delete;
  ScriptedReceiver& operator=(const ScriptedReceiver&) = delete;

  // The pair, the slave linked as root + boardPath ("/dev/ttyO5"); before the unit starts.
  // The line starts raw, as the board's does: a pair's own echo would read back as received.
  bool Open(const std::string& root, const char* boardPath)
  {
    if (!line_.Open(root, boardPath)) return false;
    struct termios t = line_.Settings();
    cfmakeraw(&t);
    return tcsetattr(line_.slave, TCSANOW, &t) == 0;
  }
  void Start()
  {
    running_ = true;
    thread_ = std::thread([this] { Loop(); });
  }
  void Stop()
  {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  // Falls silent (true) or talks again.
  void Silence(bool bSilent) { silent_ = bSilent; }

  int Rate() const { return rate_; }
  bool Binary() const { return binary_; }
  const uart_test::Pty& Line() const { return line_; }
  // Every byte received so far, and the rate the line had when each was read.
  std::string Received() const
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  std::string ReceivedAt(int rate) const
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (size_t i = 0; i < received_.size(); i++)
      if (receivedRate_[i] == rate) out += received_[i];
    return out;
  }
  bool Heard(const std::string& text) const { return Received().find(text) != std::string::npos; }
  // What was received, in runs of one line rate: "[rate] text" lines, bytes outside printable
  // ASCII in hex (for failure messages).
  std::string Transcript() const
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    int last = -1;
    for (size_t i = 0; i < received_.size(); i++) {
      if (receivedRate_[i] != last) out += "\n[" + std::to_string(last = receivedRate_[i]) + "] ";
      const unsigned char c = (unsigned char)received_[i];
      char hex[4];
      snprintf(hex, sizeof hex, "%02X ", c);
      out += c >= 0x20 && c < 0x7F ? std::string(1, (char)c) : c == '\n' ? std::string("\\n") : std::string(hex);
    }
    return out;
  }

 private:
  int LineRate() const { return RateOfSpeed(line_.Speed()); }

  void Loop()
  {
    auto next = std::chrono::steady_clock::now();
    while (running_) {
      std::string got = line_.Read(4096, 50);
      // The unit sets the rate, then writes: bytes of a read the change fell in are of the new one.
      if (!got.empty()) Take(got, LineRate());
      if (std::chrono::steady_clock::now() < next) continue;
      next += std::chrono::milliseconds(1000);
      if (!silent_ && LineRate() == rate_) line_.Write(Output());
    }
  }

  std::string Output() const
  {
    switch (model_) {
      case Model::Compass: return Nmea("PKDV160,123.4,0.0,1.5,-2.0");
      case Model::Navorb:
        if (binary_) return NavorbFrame(std::string{(char)0x0B, (char)0x84});
        return FixSentences();
      default: return FixSentences();
    }
  }

  // Bytes read while the line ran at lineRate: kept; commands acted on when heard at the
  // receiver's own rate.
  void Take(const std::string& bytes, int lineRate)
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_ += bytes;
      receivedRate_.insert(receivedRate_.end(), bytes.size(), lineRate);
    }
    if (lineRate != rate_) {
      pending_.clear();
      return;
    }
    pending_ += bytes;
    Commands();
  }

  void Commands()
  {
    for (;;) {
      const size_t dollar = pending_.find('$'), frame = pending_.find("\xA0\xA2");
      if (frame != std::string::npos && (dollar == std::string::npos || frame < dollar)) {
        if (pending_.size() < frame + 4) return;
        const size_t n = ((unsigned char)pending_[frame + 2] << 8 | (unsigned char)pending_[frame + 3]) + 8;
        if (pending_.size() < frame + n) return;
        Binary(pending_.substr(frame + 4, n - 8));
        pending_.erase(0, frame + n);
        continue;
      }
      if (dollar == std::string::npos) {
        pending_.clear();
        return;
      }
      const size_t end = pending_.find("\r\n", dollar);
      if (end == std::string::npos) return;
      Sentence(pending_.substr(dollar, end - dollar));
      pending_.erase(0, end + 2);
    }
  }

  void Binary(const std::string& payload)
  {
    // Switch to NMEA: the rate in the last two bytes of the payload.
    if (model_ != Model::Navorb || payload.empty() || (unsigned char)payload[0] != 0x81 || payload.size() < 4) return;
    const size_t k = payload.size() - 2;
    const int rate = (unsigned char)payload[k] << 8 | (unsigned char)payload[k + 1];
    binary_ = false;
    if (rate == 4800 || rate == 9600 || rate == 19200 || rate == 38400) rate_ = rate;
  }

  void Sentence(const std::string& s)
  {
    if (model_ == Model::Ublox && s.rfind("$PUBX,04*", 0) == 0)
      line_.Write(Nmea("PUBX,04,130000.00,161225,475200.00,2345,18,-1234567,12.345,21"));
    // A Navorb talking NMEA answers its initialisation with a proprietary sentence of its own.
    if (model_ == Model::Navorb && !binary_ && s.rfind("$PSRF101,", 0) == 0) line_.Write(Nmea("PSRF150,1"));
    int mode = 0, rate = 0;
    if (model_ == Model::Ublox && sscanf(s.c_str(), "$PUBX,41,1,%*4[0-9],%*4[0-9],%d,", &rate) == 1) Follow(rate);
    if (model_ == Model::Navorb && sscanf(s.c_str(), "$PSRF100,%d,%d,", &mode, &rate) == 2) {
      binary_ = mode == 0;
      Follow(rate);
    }
  }

  void Follow(int rate)
  {
    if (rate == 4800 || rate == 9600 || rate == 19200 || rate == 38400 || rate == 57600 || rate == 115200) rate_ = rate;
  }

  const Model model_;
  std::atomic<int> rate_;
  std::atomic<bool> binary_;
  std::atomic<bool> running_{false}, silent_{false};
  uart_test::Pty line_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::string received_, pending_;
  std::vector<int> receivedRate_;
};

}  // namespace receiver_test
