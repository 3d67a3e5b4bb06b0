// main_items — the table of subsystem procedures. See main_items.h for what this unit owns.
#include "app/main_items.h"

#include "knowledge/consult.h"
#include "knowledge/ddat.h"
#include "knowledge/kbtable.h"
#include "printing/drudat.h"
#include "printing/report.h"

namespace app {

frame::MainItems mainItems() {
    frame::MainItems items;
    items.abfragen = knowledge::abfragen;
    items.treport = printing::treport;
    items.ddat = knowledge::ddat;
    items.drudat = printing::drudat;
    items.createBase = knowledge::createBase;
    return items;
}

}  // namespace app
