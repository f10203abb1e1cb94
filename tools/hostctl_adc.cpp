// adc battery VOLTS | adc N RAW: sets an analogue input of the host root. Each input is a
// file of two little-endian bytes holding a 12-bit reading, rewritten in place (the unit
// keeps the file open; a rename would leave it reading the old one).
#include <fcntl.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "hostctl.h"
#include "hp_path.h"

static const long RAW_MAX = 4095;
static const int INPUTS = 3;

static int s_usage(void)
{
  fprintf(stderr, "usage: korvel-hostctl adc battery VOLTS | adc N RAW   (N 0..2, RAW 0..%ld)\n", RAW_MAX);
  return 2;
}

static bool s_number(const char* text, double* out)
{
  char* end = nullptr;
  *out = strtod(text, &end);
  return end != text && *end == 0 && isfinite(*out);
}

// The battery monitor reads v = floor((floor(raw / 4) x 227 + 7147) / 100) / 100 volts; the
// smallest reading that shows at least the voltage asked for (the scale has 2.27 mV steps).
static long s_rawForVolts(double volts)
{
  long centivolts = lround(volts * 100.0);
  long quarter = (long)ceil((centivolts * 100.0 - 7147.0) / 227.0);
  if (quarter < 0) quarter = 0;
  return quarter * 4;
}

static int s_write(int input, long raw)
{
  std::string path = HP_Path(("/dev/ainput" + std::to_string(input)).c_str());
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    perror(path.c_str());
    return 1;
  }
  unsigned char b[2] = {(unsigned char)(raw & 0xFF), (unsigned char)(raw >> 8)};
  ssize_t n = pwrite(fd, b, 2, 0);
  close(fd);
  if (n != 2) {
    fprintf(stderr, "korvel-hostctl adc: short write to %s\n", path.c_str());
    return 1;
  }
  printf("analogue input %d of %s reads %ld\n", input, HP_Root(), raw);
  return 0;
}

int HOSTCTL_iAdc(int argc, char** argv)
{
  if (argc != 2) return s_usage();
  if (!HOSTCTL_bOpenRoot("adc", false)) return 1;
  double value;
  if (!s_number(argv[1], &value)) return s_usage();
  if (strcmp(argv[0], "battery") == 0) {
    long raw = s_rawForVolts(value);
    if (value < 0 || raw > RAW_MAX) {
      fprintf(stderr, "korvel-hostctl adc: %s V is outside what the input can show\n", argv[1]);
      return 2;
    }
    return s_write(0, raw);
  }
  double input;
  if (!s_number(argv[0], &input) || input < 0 || input >= INPUTS || input != floor(input)) return s_usage();
  if (value < 0 || value > RAW_MAX || value != floor(value)) return s_usage();
  return s_write((int)input, (long)value);
}
