// The whole catalogue file held in memory: what the command line reads in
// one go and writes back in one go.  Records are placed exactly as
// CatalogueFile places them, so the bytes are those the screens would leave.
#pragma once

#include <string>

#include "catalogue/fertiliser_record.h"

struct CatalogueImage {
  std::string bytes;  // the file as it stands; its length need not be a multiple of 47

  // Record n (1-100); bytes beyond the end read as zero bytes.
  FertiliserRecord readRecord(int n) const;
  // Record n in place; a record beyond the end lengthens the image with zero
  // bytes, so the records skipped over read as absent.
  void writeRecord(int n, const FertiliserRecord& record);
};

// Status "V", every field blank, the line end 10, 13.
FertiliserRecord vacantRecord();
