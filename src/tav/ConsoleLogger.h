// The chart engine's own diagnostic logger: one-line messages filtered by a process-wide debug
// level; scope loggers, whose life writes an entry line (">>>") and an exit line ("<<< n ms") and
// indents every line written in between; and timers, whose end writes the milliseconds since
// their start. Every line is one debug message of the engine's logging category: "Vx ", the
// local time, the indentation, then the text. The process-wide level, level stack and
// indentation are guarded; scope loggers pair up when they end in the reverse order of their
// start.
#pragma once

#include <QDateTime>
#include <QString>

namespace TavLib {

class ConsoleLogger {
 public:
  // A timer: its end writes "message [line] === n ms". Sets the debug level to 2 for good.
  ConsoleLogger(int line, const QString& timerMessage);
  // A scope logger running at debugLevel until it ends.
  ConsoleLogger(const char* file, const char* function, int line, int debugLevel);
  // A scope logger with an argument, at debug level 2.
  ConsoleLogger(const char* file, const char* function, int line, const QString& arg);
  virtual ~ConsoleLogger();
  ConsoleLogger(const ConsoleLogger&) = delete;
  ConsoleLogger& operator=(const ConsoleLogger&) = delete;

  // Written when the debug level is below the message's number: UltraInfo 1, Info 2,
  // DebugMsg 3, Warn 4, Error 5.
  static void UltraInfo(int line, const QString& logMessage);
  static void Info(int line, const QString& logMessage);
  static void DebugMsg(int line, const QString& logMessage);
  static void Warn(int line, const QString& logMessage);
  static void Error(int line, const QString& logMessage);

  // Unconditional lines: "message [line]"; "function file[line] message" (line 0: the file
  // alone); "function(arg) file[line] message".
  static void WriteLine(int line, const QString& logMessage);
  static void WriteLine(const char* file, const char* function, int line, const QString& logMessage);
  static void WriteLine(const char* file, const char* function, const QString& arg, int line,
                        const QString& logMessage);

  static int DebugLevel();
  // The clock of the lines and durations (null: the local time); for tests.
  static void SetClockForTest(QDateTime (*now)());

 private:
  void startScope(int debugLevel);

  QString m_function;
  QString m_file;
  QString m_arg;
  QDateTime m_startTime;
  bool m_isTimer = false;
  int m_line = 0;
};

}  // namespace TavLib
