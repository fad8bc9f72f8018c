// The printer output: the same items and endings as on the screen, applied
// to the printer's own column counter.  Unlike the screen the printer ends a
// line at once when a character fills column 80, and it never scrolls.
#pragma once

#include <string>
#include <string_view>

#include "console/numbers/numeric_value.h"
#include "console/output_channel.h"
#include "console/printer/printer_sink.h"

class PrinterChannel : public OutputChannel {
 public:
  explicit PrinterChannel(PrinterSink& sink) : sink_(sink) {}

  void writeText(std::string_view text, PrintEnding ending) override;
  void writeUnfitted(std::string_view bytes) override;
  void endItem(PrintEnding ending) override;
  void writeNumber(NumericValue value, PrintEnding ending);

  // Hands over what is pending and closes the printer; at program end.
  void close();

  int column() const { return column_; }

  // The error number of the last failed output since clearFailure() (0: none
  // failed), so that a listing can tell the user its paper copy is incomplete.
  int lastFailure() const { return lastFailure_; }
  void clearFailure() { lastFailure_ = 0; }

 private:
  // Builds an item's bytes on a copy of the column counter, so that an item
  // that fails to go out leaves the channel exactly as it was.
  struct Item {
    std::string bytes;
    int column;
  };
  void appendBytes(Item& item, std::string_view bytes) const;
  void appendEnding(Item& item, PrintEnding ending) const;
  static void appendLineEnd(Item& item);
  void send(const Item& item);
  void fail(int error);

  PrinterSink& sink_;
  bool open_ = false;
  int column_ = 1;
  int lastFailure_ = 0;
};
