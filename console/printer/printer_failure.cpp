/*
 * Translates a printer trouble into a run-time error number for the program and into a short text
 * for the user. The two mappings are independent switches over the same enum, so a new trouble
 * needs a case in both.
 */
#include "console/printer/printer_failure.h"

#include "console/run_time_error.h"

int errorNumberFor(PrinterTrouble trouble) {
  switch (trouble) {
    case PrinterTrouble::None: return 0;
    // Several causes share one number, so the number alone cannot tell them apart: a missing
    // server and a missing default printer both give 68.
    case PrinterTrouble::NoServer:
    case PrinterTrouble::NoDefaultPrinter: return RunTimeError::DeviceUnavailable;
    case PrinterTrouble::StoppedOrRejecting:
    case PrinterTrouble::OffLine:
    case PrinterTrouble::NotAnswering: return RunTimeError::DeviceTimeout;
    case PrinterTrouble::OutOfPaper: return RunTimeError::OutOfPaper;
    case PrinterTrouble::Fault: return RunTimeError::DeviceFault;
    case PrinterTrouble::Other: break;
  }
  // Reached by Other and by a value without a case, so an unlisted trouble still counts as an
  // error.
  return RunTimeError::DeviceIoError;
}

const char* printerTroubleText(PrinterTrouble trouble) {
  switch (trouble) {
    case PrinterTrouble::None: return "";
    case PrinterTrouble::NoServer: return "Nessun server di stampa";
    case PrinterTrouble::NoDefaultPrinter: return "Nessuna stampante predefinita";
    case PrinterTrouble::StoppedOrRejecting: return "Stampante ferma o non accetta lavori";
    case PrinterTrouble::OutOfPaper: return "Stampante senza carta";
    case PrinterTrouble::OffLine: return "Stampante spenta o non in linea";
    case PrinterTrouble::Fault: return "Stampante guasta o in errore";
    case PrinterTrouble::NotAnswering: return "Il server di stampa non risponde";
    case PrinterTrouble::Other: break;
  }
  return "Errore della stampante";
}
