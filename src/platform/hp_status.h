// The asking side of the unit's status exchange on the PC (korvel-hostctl status, the
// whole-unit tests): the line "<id> [ITEM ...]" into the unit's status FIFO, the answer through
// FIFO.<id> beside it: a FIFO the asker makes (so a full disk does not silence the unit), or a
// file the unit writes where no FIFO could be made. The answering side is the application's.
#pragma once

#include <string>

enum HP_STATUS_ASK {
  HP_STATUS_ANSWERED,   // answer holds the unit's reply
  HP_STATUS_NO_UNIT,    // no started unit reads the FIFO (or the request could not be sent)
  HP_STATUS_NO_ANSWER,  // the request went in, no answer came within waitMs
};

// The words a unit's status answers, for an asker to check a request before sending it: a
// settings key (four letters or digits), "waypoints", "sources0".."sources8", "n2k:ID", "menu",
// "boxes", "keystaken", "alarm", "pending:KEY", "ais", "itemclashes", "pool" and "poollow".
bool HP_bStatusKey(const std::string& word);
// One of the named words (menu, boxes, ...): never a settings key, whatever its length.
bool HP_bStatusWord(const std::string& word);
bool HP_bStatusItem(const std::string& word);
extern const char* const HP_STATUS_ITEMS;  // the list above, for an asker's usage text

// fifo: the FIFO's real path; id: a number unique among the askers of this FIFO; items: the
// request's words after the id ("" or "SSDA CSD0").
HP_STATUS_ASK HP_eAskStatus(const std::string& fifo, const std::string& id, const std::string& items, int waitMs,
                            std::string& answer);
