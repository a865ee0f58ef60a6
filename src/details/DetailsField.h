#pragma once

#include "details/DetailsValue.h"

#include <QLatin1String>
#include <QString>

// One field of a details record as the rest of the program sees it: its key in the details
// files, the row and caption of the details window, the column of the directory table, and
// the value the file reader puts in when a file lacks the key.
template <typename Record>
struct DetailsField {
    QLatin1String name;      // key in the details files, and the member's name
    QLatin1String row;       // object name of the details window's row
    QString caption;         // caption of that row
    QLatin1String column;    // column of the directory table `Rekvizits`
    DetailsValue missingKey; // value when a details file lacks the key
    bool isDate = false;
    DetailsValue Record::*member = nullptr;

    DetailsValue &of(Record &record) const { return record.*member; }
    const DetailsValue &of(const Record &record) const { return record.*member; }
};
