#pragma once

#include "core/text/exact_sum.h"
#include "core/text/text_group_index.h"

#include <QByteArray>

#include <string_view>
#include <vector>

class CDaoDatabase;
struct StockQuestion;

// One read of the goods lines for several stock questions (ch_stock_query.h)
// that give the same code columns: one plain pass over P3 groups the lines
// by their texts in those columns and sums every question's figure per
// group, exactly, testing each line as the engine tests the question's
// condition. A question then adds up the groups its codes select.
class CStockPass
{
public:
    // Reads the lines for the questions; they all give the same columns.
    CStockPass(CDaoDatabase* db, const std::vector<const StockQuestion*>& questions);
    CStockPass(const CStockPass&) = delete;
    CStockPass& operator=(const CStockPass&) = delete;

    // The figure of the question read in place `slot` summed over the groups
    // that q (of the same shape) selects.
    double AddUp(int slot, const StockQuestion& q);

private:
    // The text of group g in the k-th given column.
    std::string_view Part(quint32 g, int k) const;
    bool Selected(const StockQuestion& q, quint32 g) const;

    int m_slots = 0;
    int m_lead = -1;                // the first given column, -1 for none
    std::vector<int> m_given;       // the given columns, in order
    CTextGroupIndex m_groups;       // by the texts of the given columns
    std::vector<CExactSum> m_sums;  // group * m_slots + slot
    std::vector<QByteArray> m_keys; // by group: the folded text of the lead column
    std::vector<quint32> m_order;   // the groups by their lead's key
    std::vector<unsigned> m_marks;  // the call that last took a group
    unsigned m_call = 0;
};
