#pragma once

#include <QString>

class Query;

namespace ClienteQueries
{

// Sets the query to the customer names holding the text anywhere, in name order; an empty
// text gives every name. The text goes in as a bound value, its wildcard characters taken
// literally.
void nomesContendo(Query &query, const QString &texto);

} // namespace ClienteQueries
