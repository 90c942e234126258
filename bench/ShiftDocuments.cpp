/*
 * Reads a sample folder into delivery records and rebuilds the text the stylesheets read for a
 * place in the stream. A rebuild wraps the bare order as a delivery again and runs it through a
 * new pipeline, after its one predecessor if it has one.
 */
#include "bench/ShiftDocuments.h"

#include <filesystem>
#include <stdexcept>

#include "host/cli/Deliveries.h"
#include "platform/codepage.h"
#include "title/DeliveryFilter.h"
#include "title/TitlePipeline.h"

namespace bench {

std::vector<ShiftDocument> ReadShift(const std::string& folder) {
  std::vector<ShiftDocument> shift;
  for (const tq3host::Delivery& d : tq3host::ReadDeliveries({folder})) {
    if (!d.expectsCommand) continue;
    int32_t situation = 0;
    // Text that is no number, or one too large for int, gives situation 0 and the delivery stays
    // in the shift.
    try {
      situation = std::stoi(d.situation);
    } catch (const std::exception&) {
      situation = 0;
    }
    shift.push_back({std::filesystem::path(d.source).filename().string(), platform::Utf8ToUtf16(d.text),
                     situation, d.order});
  }
  if (shift.empty()) throw std::runtime_error("no accepted delivery in " + folder);
  return shift;
}

namespace {

TAcceptedXml Accepted(const std::string& order) {
  std::optional<TAcceptedXml> accepted =
      ReadDelivery(platform::Utf8ToUtf16(tq3host::WrapOrderDocument(order)));
  if (!accepted) throw std::runtime_error("the module does not take this order document");
  return std::move(*accepted);
}

}  // namespace

std::string AttachedText(const std::string* previous, const std::string& order) {
  TTitlePipeline pipeline(true, 1);
  // The predecessor must run and be kept before the second run; if it failed, its exception leaves
  // here and nothing is kept.
  if (previous) {
    TTitleOutcome outcome = pipeline.ProcessXml(Accepted(*previous));
    if (outcome.Failure) std::rethrow_exception(outcome.Failure);
    pipeline.KeepAsPrevious(std::move(outcome));
  }
  TTitleOutcome outcome = pipeline.ProcessXml(Accepted(order));
  if (outcome.Failure) std::rethrow_exception(outcome.Failure);
  return std::move(outcome.Document);
}

std::string AttachedOrder(const std::vector<ShiftDocument>& shift, size_t index) {
  const std::string& text = shift[index % shift.size()].order;
  // Only the very first document lacks a predecessor: with 3 deliveries, index 3 is delivery 0
  // again, now after delivery 2.
  if (index == 0) return AttachedText(nullptr, text);
  return AttachedText(&shift[(index - 1) % shift.size()].order, text);
}

}  // namespace bench
