// Host frame buffer: ROOT/dev/fb0 is a file of four RGB565 pages mapped shared, so other
// processes (korvel-hostctl screenshot, tests) see what the unit draws; the shown page number
// is written into ROOT/dev/fb0.pan. A presenter thread shows the shown page: in an SDL window
// when there is a display, else as ROOT/screen/last.png, looked at once a second and written
// when it changed. "Vertical sync" is the next 16.7 ms tick of the monotonic clock. The PC's own
// /dev/fb0 is never opened.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <math.h>
#include <linux/input.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#ifdef KORVEL_HAVE_SDL
#include <SDL2/SDL.h>
#endif

#include "hp_keys.h"
#include "hp_path.h"
#include "hp_png.h"
#include "omapfbvideoout.h"

static const uint32_t LINE_BYTES = OMAPFB_WIDTH * 2;
static const size_t FILE_BYTES = (size_t)OMAPFB_PAGE_BYTES * OMAPFB_PAGES;
static const long long VSYNC_PERIOD_NS = 16666667;
static const auto PNG_MIN_INTERVAL = std::chrono::seconds(1);

// The presenter may still run while the process exits: what it uses is never destroyed.
static std::mutex& s_lock = *new std::mutex;  // presenter start/stop and its wake-up
static std::condition_variable& s_wake = *new std::condition_variable;
static bool s_stop = false;
static std::thread* s_presenter = nullptr;  // never destroyed: it may outlive static destruction
static std::atomic<uint8_t*> s_base{nullptr};
static std::atomic<int> s_shownPage{-1};
static int s_panFd = -1;
static int s_colorKey = -1;

static std::mutex& s_pngLock = *new std::mutex;  // the presenter and HP_FB_vFlushScreen
static char s_pngDir[PATH_MAX];
static char s_pngPath[PATH_MAX];
static char s_keyFifoPath[PATH_MAX];
static char s_brightnessPath[PATH_MAX];
static char s_pwmRunPath[PATH_MAX];
static bool s_pngWritten = false;
static uint16_t* s_pngPage = nullptr;  // the picture last written, made at the first write

static const uint16_t* s_shownPixels(void)
{
  uint8_t* base = s_base.load();
  int page = s_shownPage.load();
  if (base == nullptr || page < 0) return nullptr;
  return (const uint16_t*)(base + (size_t)page * OMAPFB_PAGE_BYTES);
}

// The same picture on another page is no news. The shown page is compared with the picture last
// written (a scrolling page differs in its first rows) and taken aside to be encoded, so what is
// written is what was compared.
static bool s_writePngIfChanged(void)
{
  std::lock_guard<std::mutex> g(s_pngLock);
  const uint16_t* px = s_shownPixels();
  if (px == nullptr || s_pngPath[0] == 0) return false;
  if (s_pngWritten && memcmp(px, s_pngPage, OMAPFB_PAGE_BYTES) == 0) return false;
  if (s_pngPage == nullptr) s_pngPage = new uint16_t[OMAPFB_PAGE_BYTES / 2];
  memcpy(s_pngPage, px, OMAPFB_PAGE_BYTES);
  mkdir(s_pngDir, 0755);
  s_pngWritten = HP_PNG_bWriteRGB565(s_pngPath, s_pngPage, OMAPFB_WIDTH, OMAPFB_HEIGHT, LINE_BYTES);
  return s_pngWritten;
}

// One look a second at the shown page, whatever was panned meanwhile: a still page is shown
// anew several times a second (each a new page of the same picture), and a look compares the
// whole page.
static void s_headlessLoop(void)
{
  std::unique_lock<std::mutex> lk(s_lock);
  auto nextLook = std::chrono::steady_clock::now();
  while (!s_stop) {
    if (s_wake.wait_until(lk, nextLook, [] { return s_stop; })) break;
    lk.unlock();
    s_writePngIfChanged();
    lk.lock();
    nextLook = std::chrono::steady_clock::now() + PNG_MIN_INTERVAL;
  }
}

// The panel's light is proportional to the PWM duty; a PC screen's light goes with the pixel
// value to the power 2.2, so the pixel factor is the duty to the power 1 / 2.2.
uint8_t HP_FB_u8WindowDimming(int brightness)
{
  if (brightness <= 0) return 0;
  if (brightness >= 250) return 255;
  return (uint8_t)lround(255.0 * pow(brightness / 250.0, 1.0 / 2.2));
}

const char* HP_FB_pcKeyMap(void)
{
  return "arrows: cursor  +/-: zoom in/out  M: menu  X/Esc: exit  V/Tab: view  K: mark  G: go to  I: info  "
         "P: power (held 3 s: off)";
}

#ifdef KORVEL_HAVE_SDL
// Keys of the window become keypad events in the keypad FIFO, as the board's keypad sends them:
// the arrows (and the number pad's 8, 2, 4, 6) are the cursor pad, + and - the zoom keys and a
// letter each of the other keys (HP_FB_pcKeyMap).
int HP_FB_nWindowKey(int sdlKey)
{
  static const struct {
    SDL_Keycode sym;
    int code;
  } map[] = {
      {SDLK_UP, KEY_LEFT},      {SDLK_KP_8, KEY_LEFT},     {SDLK_DOWN, KEY_DOWN},    {SDLK_KP_2, KEY_DOWN},
      {SDLK_LEFT, KEY_I},       {SDLK_KP_4, KEY_I},        {SDLK_RIGHT, KEY_N},      {SDLK_KP_6, KEY_N},
      {SDLK_PLUS, KEY_RIGHT},   {SDLK_EQUALS, KEY_RIGHT},  {SDLK_KP_PLUS, KEY_RIGHT}, {SDLK_MINUS, KEY_UP},
      {SDLK_KP_MINUS, KEY_UP},  {SDLK_m, KEY_M},           {SDLK_SPACE, KEY_M},      {SDLK_x, KEY_A},
      {SDLK_ESCAPE, KEY_A},     {SDLK_v, KEY_ENTER},       {SDLK_TAB, KEY_ENTER},    {SDLK_k, KEY_J},
      {SDLK_g, KEY_E},          {SDLK_i, KEY_O},           {SDLK_p, KEY_C},
  };
  for (const auto& m : map)
    if (m.sym == sdlKey) return m.code;
  return -1;
}
#else
int HP_FB_nWindowKey(int) { return -1; }
#endif

#ifdef KORVEL_HAVE_SDL
static void s_sendKey(int code, bool down)
{
  static int fd = -1;
  if (fd < 0) fd = open(s_keyFifoPath, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct input_event ev = {};
  gettimeofday(&ev.time, nullptr);
  ev.type = EV_KEY;
  ev.code = (uint16_t)code;
  ev.value = down ? 1 : 0;
  if (write(fd, &ev, sizeof ev) != (ssize_t)sizeof ev) return;  // a full FIFO drops the key
}

static void s_sdlEvent(const SDL_Event& ev)
{
  if (ev.type == SDL_QUIT) {
    kill(getpid(), SIGTERM);  // the unit's own signal path ends it with status 2
  } else if ((ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) && !ev.key.repeat) {
    int code = HP_FB_nWindowKey(ev.key.keysym.sym);
    if (code >= 0) s_sendKey(code, ev.type == SDL_KEYDOWN);
  }
}

static int s_readNumber(const char* path, int dflt)
{
  char buf[16] = {};
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return dflt;
  ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  close(fd);
  return n > 0 ? atoi(buf) : dflt;
}

// Brightness 1..250 dims the picture; a PWM run file of 0 (standby) shows black.
static void s_sdlPresent(SDL_Renderer* ren, SDL_Texture* tex)
{
  int level = s_readNumber(s_brightnessPath, 250);
  bool on = s_readNumber(s_pwmRunPath, 1) != 0;
  Uint8 mod = HP_FB_u8WindowDimming(level);
  SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
  SDL_RenderClear(ren);
  const uint16_t* px = s_shownPixels();
  if (px != nullptr && on) {
    SDL_UpdateTexture(tex, nullptr, px, (int)LINE_BYTES);
    SDL_SetTextureColorMod(tex, mod, mod, mod);
    SDL_RenderCopy(ren, tex, nullptr, nullptr);
  }
  SDL_RenderPresent(ren);
}

// One thread owns SDL from start to end. False when no window can be had.
static bool s_sdlLoop(void)
{
  if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) return false;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const std::string title = std::string("Ornax   ") + HP_FB_pcKeyMap();
  SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, OMAPFB_WIDTH,
                                     OMAPFB_HEIGHT, 0);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
  SDL_Texture* tex = ren ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                             OMAPFB_WIDTH, OMAPFB_HEIGHT)
                         : nullptr;
  if (tex == nullptr) {
    if (ren) SDL_DestroyRenderer(ren);
    if (win) SDL_DestroyWindow(win);
    SDL_Quit();
    return false;
  }
  for (;;) {
    {
      std::lock_guard<std::mutex> g(s_lock);
      if (s_stop) break;
    }
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, 16)) {
      do s_sdlEvent(ev);
      while (SDL_PollEvent(&ev));
    }
    s_sdlPresent(ren, tex);
  }
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return true;
}
#endif

static void s_presenterMain(void)
{
#ifdef KORVEL_HAVE_SDL
  if (s_sdlLoop()) return;
#endif
  s_headlessLoop();
}

static void s_waitForVsync(void)
{
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
  long long next = (ns / VSYNC_PERIOD_NS + 1) * VSYNC_PERIOD_NS;
  struct timespec at = {(time_t)(next / 1000000000LL), (long)(next % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

static void s_recordPan(int page)
{
  if (s_panFd < 0) {
    std::string path = HP_Path("/dev/fb0.pan");
    if (HP_bMayWrite(path.c_str())) s_panFd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  if (s_panFd >= 0) {
    // one digit rewritten in place: a reader never finds the file empty
    char text[2] = {(char)('0' + page), '\n'};
    if (pwrite(s_panFd, text, sizeof text, 0) != (ssize_t)sizeof text) perror("fb0.pan");
  }
  s_shownPage.store(page);
}

static void s_fillScreenInfo(omapfb_osal_surface_t* pS)
{
  memset(&pS->fixInfo, 0, sizeof pS->fixInfo);
  strncpy(pS->fixInfo.id, "hostfb", sizeof pS->fixInfo.id - 1);
  pS->fixInfo.line_length = LINE_BYTES;
  pS->fixInfo.smem_len = (uint32_t)FILE_BYTES;
  memset(&pS->varInfo, 0, sizeof pS->varInfo);
  pS->varInfo.xres = OMAPFB_WIDTH;
  pS->varInfo.yres = OMAPFB_HEIGHT;
  pS->varInfo.xres_virtual = OMAPFB_WIDTH;
  pS->varInfo.yres_virtual = OMAPFB_HEIGHT * OMAPFB_PAGES;
  pS->varInfo.bits_per_pixel = 16;
  pS->varInfo.red = {11, 5, 0};
  pS->varInfo.green = {5, 6, 0};
  pS->varInfo.blue = {0, 5, 0};
}

static void s_copyPath(char* out, const std::string& path)
{
  if (path.size() < PATH_MAX) snprintf(out, PATH_MAX, "%s", path.c_str());
}

// Taken once: the root's name is not to be looked up while the process exits.
static void s_notePaths(void)
{
  std::lock_guard<std::mutex> g(s_pngLock);
  s_copyPath(s_keyFifoPath, HP_Path(HP_KEYS_acDevice));
  s_copyPath(s_brightnessPath, HP_Path("/sys/class/backlight/pwm-backlight/brightness"));
  s_copyPath(s_pwmRunPath, HP_Path("/sys/class/pwm/ehrpwm.2:0/run"));
  std::string dir = std::string(HP_Root()) + "/screen";
  std::string path = dir + "/last.png";
  if (!HP_bMayWrite(path.c_str()) || path.size() >= sizeof s_pngPath) return;
  snprintf(s_pngDir, sizeof s_pngDir, "%s", dir.c_str());
  snprintf(s_pngPath, sizeof s_pngPath, "%s", path.c_str());
}

int omapfb_open(omapfb_osal_surface_t* pS)
{
  g_pS = pS;
  std::string path = HP_Path("/dev/fb0");
  mkdir(path.substr(0, path.rfind('/')).c_str(), 0755);
  pS->s.fd = HP_bMayWrite(path.c_str()) ? open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644) : -1;
  if (pS->s.fd < 0) {
    perror("omapfb_open");
    return -1;
  }
  struct stat st;
  if (fstat(pS->s.fd, &st) != 0 || ((size_t)st.st_size > FILE_BYTES && ftruncate(pS->s.fd, (off_t)FILE_BYTES) != 0)) {
    perror("omapfb_open");
    return -1;
  }
  // Every block the mapping may touch is reserved now: a pixel the file system cannot back
  // later would end the process with SIGBUS.
  int err = posix_fallocate(pS->s.fd, 0, (off_t)FILE_BYTES);
  if (err != 0) {
    fprintf(stderr, "omapfb_open: cannot reserve the %zu bytes of %s: %s\n", FILE_BYTES, path.c_str(), strerror(err));
    close(pS->s.fd);
    pS->s.fd = -1;
    return -1;
  }
  s_fillScreenInfo(pS);
  pS->displayIdx = 0;
  pS->s.displaySize = pS->varInfo.yres * pS->fixInfo.line_length;
  g_offset = 0;
  return 0;
}

int omapfb_start(omapfb_osal_surface_t* pS)
{
  size_t len = (size_t)pS->varInfo.yres_virtual * pS->fixInfo.line_length;
  void* base = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_SHARED, pS->s.fd, 0);
  if (base == MAP_FAILED) {
    perror("omapfb_start");
    return -1;
  }
  for (int k = 0; k < OMAPFB_PAGES; k++) pS->s.virtDisplays[k] = (uint8_t*)base + (size_t)k * pS->s.displaySize;
  s_base.store((uint8_t*)base);
  s_notePaths();
  std::lock_guard<std::mutex> g(s_lock);
  if (s_presenter == nullptr) {
    s_stop = false;
    s_presenter = new std::thread(s_presenterMain);
    pthread_setname_np(s_presenter->native_handle(), "hostfb");
  }
  return 0;
}

int omapfb_set_chromakey(omapfb_osal_surface_t*, int value)
{
  s_colorKey = value;  // recorded only: the host has no video overlay to key
  return 0;
}

int omapfb_putpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf)
{
  pS->varInfo.xoffset = (uint32_t)g_offset;
  pS->varInfo.yoffset = pS->varInfo.yres * (uint32_t)pBuf->displayIdx;
  s_recordPan(pBuf->displayIdx);
  s_waitForVsync();
  return 0;
}

int omapfb_pan(omapfb_osal_surface_t*, int xOffset)
{
  g_offset = xOffset;
  if (g_pS == nullptr) return -1;
  g_pS->varInfo.xoffset = (uint32_t)xOffset;
  s_waitForVsync();
  return 0;
}

int omapfb_setformat(omapfb_osal_surface_t* pS, int width, int height, osalcolorspaceenum format)
{
  // the file holds RGB565 pages of the one screen size and nothing else
  if (format != OSAL_VIDEO_RGB565 || width != OMAPFB_WIDTH || height != OMAPFB_HEIGHT) {
    printf("%d, %d, %d\n", (int)pS->varInfo.xres, (int)pS->varInfo.yres, (int)pS->varInfo.bits_per_pixel);
    return -1;
  }
  pS->s.displaySize = (uint32_t)height * pS->fixInfo.line_length;
  return 0;
}

static void s_stopPresenter(void)
{
  {
    std::lock_guard<std::mutex> g(s_lock);
    s_stop = true;
  }
  s_wake.notify_all();
  if (s_presenter == nullptr) return;
  s_presenter->join();
  delete s_presenter;
  s_presenter = nullptr;
}

int omapfb_stop(omapfb_osal_surface_t* pS)
{
  s_stopPresenter();
  HP_FB_vFlushScreen();
  size_t len = (size_t)pS->varInfo.yres_virtual * pS->fixInfo.line_length;
  s_base.store(nullptr);
  s_shownPage.store(-1);
  if (munmap(pS->s.virtDisplays[0], len) != 0) {
    perror("omapfb_stop");
    return -1;
  }
  return 0;
}

int omapfb_close(omapfb_osal_surface_t* pS)
{
  if (s_panFd >= 0) close(s_panFd);
  s_panFd = -1;
  return close(pS->s.fd);
}

void HP_FB_vFlushScreen(void) { s_writePngIfChanged(); }

// The pages file takes no control calls.
int xioctl_trace(int, unsigned long, const char*, void*)
{
  errno = ENOTTY;
  return -1;
}
