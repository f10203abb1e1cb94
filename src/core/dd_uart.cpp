// Serial-port driver over termios. One reader thread per port moves bytes from the device
// into the port's ring; the UART task takes them out. putidx has one writer (the reader) and
// getidx one writer (the taker), so the ring needs no lock except to sleep on when it is full.
#include "dd_uart.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "hp_path.h"
#include "l_sema.h"
#include "l_utils.h"

typedef struct {
  U32 u32Baud;
  speed_t speed;
} XLAT_BAUD;

static const XLAT_BAUD xbtable[] = {
    {300, B300},     {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

typedef struct UART_INFO_STD {
  const char* dev_name;
  std::atomic<int> dev_handle;  // 0 or less = closed
  SEMA receive_sema;
  std::atomic<BOOLEAN> xmit_enable;
  std::atomic<bool> uart_read_thread;  // a reader thread runs
  std::atomic<U32> getidx;
  std::atomic<U32> putidx;
  U8 qbuffer[DD_UART_RING_SIZE];
  // What the reader sleeps on while the ring is full, and how DD_UART_vKill wakes it.
  pthread_mutex_t lock;
  pthread_cond_t cond;
  int wakeFd;
  std::atomic<bool> bStop;
} UART_INFO;

static UART_INFO uart_info[DD_UART_PORTS] = {
    {"/dev/ttyO4", {-1}, SEMA_RECEIVE_RDY_UART0, {TRUE}, {false}, {0}, {0}, {},
     PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, -1, {false}},
    {"/dev/ttyO5", {-1}, SEMA_RECEIVE_RDY_UART1, {TRUE}, {false}, {0}, {0}, {},
     PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, -1, {false}},
    {"/dev/ttyO3", {-1}, SEMA_RECEIVE_RDY_UART2, {TRUE}, {false}, {0}, {0}, {},
     PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, -1, {false}},
};

static UART_INFO* s_port(U8 u8Port)
{
  return u8Port < DD_UART_PORTS ? &uart_info[u8Port] : nullptr;
}

static U32 s_next(U32 index) { return (index + 1) % DD_UART_RING_SIZE; }

// ---- reader thread ------------------------------------------------------------------------

// Blocks while the ring is full: the taker wakes it after every byte it takes. FALSE when
// the port is being closed.
static bool s_bWaitForRoom(UART_INFO* u, U32 next)
{
  pthread_mutex_lock(&u->lock);
  while (next == u->getidx.load() && !u->bStop.load()) pthread_cond_wait(&u->cond, &u->lock);
  pthread_mutex_unlock(&u->lock);
  return !u->bStop.load();
}

// The bytes of one read into the ring, as room comes; one signal for each run stored.
static void s_store(UART_INFO* u, const U8* p, size_t n)
{
  while (n > 0) {
    U32 put = u->putidx.load();
    if (!s_bWaitForRoom(u, s_next(put))) return;
    U32 room = (u->getidx.load() + DD_UART_RING_SIZE - put - 1) % DD_UART_RING_SIZE;
    for (; room > 0 && n > 0; room--, n--) {
      u->qbuffer[put] = *p++;
      put = s_next(put);
    }
    u->putidx.store(put);
    L_SEMA_Signal(u->receive_sema);
  }
}

// What the device holds, up to max bytes: the count, 0 to go on waiting, -1 for the end of the
// thread.
static ssize_t s_readSome(UART_INFO* u, int fd, U8* p, size_t max)
{
  struct pollfd fds[2] = {{fd, POLLIN, 0}, {u->wakeFd, POLLIN, 0}};
  if (poll(fds, 2, -1) < 0) return errno == EINTR ? 0 : -1;
  if (u->bStop.load()) return -1;
  if (fds[0].revents == 0) return 0;
  ssize_t n = read(fd, p, max);
  if (n > 0) return n;
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  return -1;  // end of file or a read error: the device is gone
}

static void* DD_UART_ReadThread(void* arg)
{
  UART_INFO* u = (UART_INFO*)arg;
  int fd = u->dev_handle.load();
  U8 bytes[DD_UART_RING_SIZE];
  ssize_t n;
  while ((n = s_readSome(u, fd, bytes, sizeof bytes)) >= 0)
    if (n > 0) s_store(u, bytes, (size_t)n);
  pthread_mutex_lock(&u->lock);
  u->uart_read_thread.store(false);
  pthread_cond_broadcast(&u->cond);
  pthread_mutex_unlock(&u->lock);
  return nullptr;
}

static void s_startReader(UART_INFO* u)
{
  if (u->uart_read_thread.load()) return;
  if (u->wakeFd < 0) u->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  eventfd_t drained;
  eventfd_read(u->wakeFd, &drained);
  u->bStop.store(false);
  u->uart_read_thread.store(true);
  if (L_UTILS_threadCreateSimpleThread("uart", DD_UART_ReadThread, u) == 0) u->uart_read_thread.store(false);
}

// ---- line settings ------------------------------------------------------------------------

static void s_setRaw(int fd)
{
  struct termios t;
  if (tcgetattr(fd, &t) != 0) return;
  t.c_iflag = 0;
  t.c_oflag = 0;
  t.c_lflag = 0;
  t.c_cflag = (t.c_cflag & CBAUD) | CS8 | CREAD | CLOCAL;
  // One byte per read, no inter-byte timer: a read of 0 then really means end of file.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &t);
}

void DD_UART_vInit(U8 u8Port)
{
  UART_INFO* u = s_port(u8Port);
  if (!u) return;
  if (u->dev_handle.load() <= 0) {
    std::string path = HP_Path(u->dev_name);
    // Never the process's controlling terminal: a hang-up on the line must not stop the unit.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      log_me("[%d]%s: %s: %s", __LINE__, __func__, u->dev_name, strerror(errno));
      return;
    }
    u->dev_handle.store(fd);
  }
  s_setRaw(u->dev_handle.load());
  s_startReader(u);
}

// What arrived at the old rate is noise at the new one (a real line garbles it; a
// pseudo-terminal would hand it on intact): the device's input and the ring are emptied.
// Called by the taker, which alone moves getidx.
static void s_dropReceived(UART_INFO* u)
{
  tcflush(u->dev_handle.load(), TCIFLUSH);
  pthread_mutex_lock(&u->lock);
  u->getidx.store(u->putidx.load());
  pthread_cond_broadcast(&u->cond);
  pthread_mutex_unlock(&u->lock);
}

void DD_UART_vChangeBaudRate(U8 u8Port, U32 u32Baud)
{
  UART_INFO* u = s_port(u8Port);
  if (!u || u->dev_handle.load() <= 0) return;
  for (const XLAT_BAUD& x : xbtable) {
    if (x.u32Baud != u32Baud) continue;
    struct termios t;
    if (tcgetattr(u->dev_handle.load(), &t) != 0) return;
    cfsetspeed(&t, x.speed);
    tcsetattr(u->dev_handle.load(), TCSANOW, &t);
    s_dropReceived(u);
    return;
  }
}

void DD_UART_vTxRxEnable(U8 u8Port, BOOLEAN bTxEnable, BOOLEAN bRxEnable)
{
  UART_INFO* u = s_port(u8Port);
  if (!u) return;
  u->xmit_enable.store(bTxEnable);
  int fd = u->dev_handle.load();
  struct termios t;
  if (fd <= 0 || tcgetattr(fd, &t) != 0) return;
  if (bRxEnable) t.c_cflag |= CREAD;
  else t.c_cflag &= ~(tcflag_t)CREAD;
  tcsetattr(fd, TCSANOW, &t);
}

// ---- bytes --------------------------------------------------------------------------------

void DD_UART_vSendByte(U8 u8Port, U8 u8Byte)
{
  UART_INFO* u = s_port(u8Port);
  if (!u || !u->xmit_enable.load() || u->dev_handle.load() <= 0) return;
  while (write(u->dev_handle.load(), &u8Byte, 1) < 0 && errno == EINTR) {
  }
}

void DD_UART_vSendBytes(U8 u8Port, const U8* pu8Bytes, U32 u32Count)
{
  UART_INFO* u = s_port(u8Port);
  if (!u || !u->xmit_enable.load() || u->dev_handle.load() <= 0) return;
  while (u32Count > 0) {
    const ssize_t n = write(u->dev_handle.load(), pu8Bytes, u32Count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the device is gone: as a byte's send, the rest is dropped
    pu8Bytes += n;
    u32Count -= (U32)n;
  }
}

U32 DD_UART_u32GetMany(U8 u8Port, U8* pu8Bytes, U32 u32Max)
{
  UART_INFO* u = s_port(u8Port);
  if (!u || !pu8Bytes) return 0;
  U32 get = u->getidx.load(), n = 0;
  const U32 put = u->putidx.load();
  for (; n < u32Max && get != put; n++, get = s_next(get)) pu8Bytes[n] = u->qbuffer[get];
  if (n == 0) return 0;
  pthread_mutex_lock(&u->lock);
  u->getidx.store(get);
  pthread_cond_broadcast(&u->cond);
  pthread_mutex_unlock(&u->lock);
  return n;
}

BOOLEAN DD_UART_bRxCharAvail(U8 u8Port)
{
  UART_INFO* u = s_port(u8Port);
  return u && u->dev_handle.load() > 0 && u->getidx.load() != u->putidx.load();
}

U8 DD_UART_u8Getch(U8 u8Port)
{
  UART_INFO* u = s_port(u8Port);
  if (!u) return 255;
  U32 get = u->getidx.load();
  if (get == u->putidx.load()) return 255;
  U8 byte = u->qbuffer[get];
  pthread_mutex_lock(&u->lock);
  u->getidx.store(s_next(get));
  pthread_cond_broadcast(&u->cond);
  pthread_mutex_unlock(&u->lock);
  return byte;
}

U32 DD_UART_u32FetchTxCount(U8 u8Port)
{
  UART_INFO* u = s_port(u8Port);
  int pending = 0;
  if (!u || u->dev_handle.load() <= 0 || ioctl(u->dev_handle.load(), TIOCOUTQ, &pending) != 0) return 0;
  return pending > 0 ? (U32)pending : 0;
}

BOOLEAN DD_UART_bIsTxShifterEmpty(U8 u8Port) { return DD_UART_u32FetchTxCount(u8Port) == 0; }
BOOLEAN DD_UART_bTxComplete(U8 u8Port) { return DD_UART_u32FetchTxCount(u8Port) == 0; }

void DD_UART_vKill(U8 u8Port)
{
  UART_INFO* u = s_port(u8Port);
  if (!u) return;
  // The reader must be gone before the descriptor is closed: its number could be reused at once.
  pthread_mutex_lock(&u->lock);
  u->bStop.store(true);
  if (u->wakeFd >= 0) eventfd_write(u->wakeFd, 1);
  pthread_cond_broadcast(&u->cond);
  while (u->uart_read_thread.load()) pthread_cond_wait(&u->cond, &u->lock);
  pthread_mutex_unlock(&u->lock);
  int fd = u->dev_handle.exchange(-1);
  if (fd > 0) close(fd);
  u->getidx.store(u->putidx.load());
}

BOOLEAN DD_UART_bIsOpen(U8 u8Port)
{
  UART_INFO* u = s_port(u8Port);
  return u && u->dev_handle.load() > 0;
}

BOOLEAN DD_UART_bTxBufferEmpty(U8) { return TRUE; }
U8 DD_UART_u8GetRxStatus(U8) { return 0; }
U32 DD_UART_u32ReadReceiveError(U8) { return 0; }
BOOLEAN DD_UART_bIsRxIntEnabled(U8) { return TRUE; }
