#pragma once
// The grid columns of an invoice book's work table: each with its title
// (the blanks give the width) and the books that show it. The book's list
// and its picker show the same columns for different books.
#include "ListForm.h"

#include <QList>
#include <QString>

#include <cstddef>

namespace stlpceknihy {

// The books that show a column.
enum : unsigned { K50 = 1, K51 = 2, K52 = 4, K53 = 8, Vsetky = 15, Ziadna = 0 };

// A book's bit; Ziadna for anything but 50–53.
unsigned bitKnihy(int kniha);

struct Stlpec {
    const char* field;
    const char* title; // nullptr: the field's name
    unsigned knihy;    // the books that show it
    bool right = false;
};

// The first column of the field; -1 when none.
int stlpec(const Stlpec* stlpce, std::size_t pocet, const char* field);
QString titul(const Stlpec& s);
// Every column, those the book (bitKnihy) does not show hidden.
QList<ui::ListColumn> stlpce(const Stlpec* stlpce, std::size_t pocet, unsigned kniha);

} // namespace stlpceknihy
