// Magnet link to .torrent file through the maker's conversion service.
#include "main/form.h"
#include "main/form_events.h"

// SEAM: the conversion arrives with the browser layer and the conversion service.
void OnConvertFromRow(Form&) {}
void OnConvertFromText4(Form&) {}
