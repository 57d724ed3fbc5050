#pragma once

// The form kinds (template ids) of the inventory ledgers and queries.
constexpr int TEMPLATE_ITEM_LEDGER = 152;
constexpr int TEMPLATE_DATED_TABLE = 153;
constexpr int TEMPLATE_CLASSIFIED_TABLE = 154;
constexpr int TEMPLATE_STOCK_STATUS = 156;
constexpr int TEMPLATE_LIMIT_QUERY = 158;
