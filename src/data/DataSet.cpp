/*
 * Binds each data set to its Database from construction to destruction and builds the navigation
 * moves on the subclasses' moveTo, recNo and recordCount, setting the eof and bof flags after each
 * move.
 */
#include "DataSet.h"
#include "Database.h"

DataSet::DataSet(Database &db, QObject *parent) : QObject(parent), m_db(&db)
{
    m_db->attach(this);
}

DataSet::~DataSet()
{
    if (m_db)
        m_db->detach(this);
}

void DataSet::detachFromStore()
{
    close();
    m_db = nullptr;
}

void DataSet::first()
{
    moveTo(0);
    setEofBof(recordCount() == 0, true);
}

void DataSet::last()
{
    // With no rows this asks for position -1, and both flags end up set.
    moveTo(recordCount() - 1);
    setEofBof(true, recordCount() == 0);
}

void DataSet::next()
{
    const int n = recordCount();
    const int pos = recNo();
    if (pos + 1 < n) {
        moveTo(pos + 1);
        setEofBof(false, false);
    } else {
        // Posting a pending change may happen even when there is nowhere to go.
        moveTo(pos);
        setEofBof(true, n == 0);
    }
}

void DataSet::prior()
{
    const int pos = recNo();
    if (pos > 0) {
        moveTo(pos - 1);
        setEofBof(false, false);
    } else {
        moveTo(pos);
        setEofBof(recordCount() == 0, true);
    }
}
