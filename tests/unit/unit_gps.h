// Test support for the whole-unit tests: a GPS on a serial port of the unit, sending a fix (RMC
// and GGA) once a second from a start position, going north at a steady speed or at rest.
#pragma once

#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "nmea_text.h"
#include "uart_fixture.h"

namespace unit_gps {

class GpsFixes {
 public:
  static constexpr double kDegPerM = 1.0 / 111177.4733520388;
  GpsFixes(const uart_test::Pty& port, double lat0, double lon0, double metresNorthASecond) : m_port(port)
  {
    m_thread = std::thread([this, lat0, lon0, metresNorthASecond] {
      char knots[16];
      snprintf(knots, sizeof knots, "%.1f", metresNorthASecond * 3600.0 / 1852.0);
      for (int i = 0; !m_stop; i++) {
        const double lat = lat0 + i * metresNorthASecond * kDegPerM;
        const std::string at =
            nmea_text::DegreesMinutes(lat, 2, 'N', 'S') + "," + nmea_text::DegreesMinutes(lon0, 3, 'E', 'W');
        const time_t now = time(nullptr);
        struct tm t = {};
        gmtime_r(&now, &t);
        char hms[16], dmy[16];
        strftime(hms, sizeof hms, "%H%M%S.00", &t);
        strftime(dmy, sizeof dmy, "%d%m%y", &t);
        m_port.Write(nmea_text::Nmea(std::string("GPRMC,") + hms + ",A," + at + "," + knots + ",0.0," + dmy + ",,,A") +
                     nmea_text::Nmea(std::string("GPGGA,") + hms + "," + at + ",1,08,1.0,10.0,M,0.0,M,,"));
        m_port.Read(65536, 1);
        for (int k = 0; k < 10 && !m_stop; k++) usleep(100000);
      }
    });
  }
  GpsFixes(const GpsFixes&) = delete;
  GpsFixes& operator=(const GpsFixes&) = delete;
  ~GpsFixes()
  {
    m_stop = true;
    m_thread.join();
  }

 private:
  const uart_test::Pty& m_port;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace unit_gps
