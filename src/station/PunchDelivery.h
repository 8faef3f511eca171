#pragma once
#include "station/OfflinePunches.h"

class Database;
class PunchJournal;

// Sends a station's journal to the server: oldest first, a batch at a time, each punch by its ID through the
// same function as an online punch. A batch is forgotten on the station only after the server has answered
// for every punch in it: a punch sent again after a kill or a lost reply meets its receipt and is stored once.
namespace PunchDelivery {
DeliveryResult deliver(Database& db, PunchJournal& journal, int batch = kDeliveryBatch);
}
