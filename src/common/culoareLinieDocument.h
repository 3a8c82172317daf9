#pragma once

// The kind of a line of a document being composed, which its colours show:
// a product line, a product line exempt from the stock validation, a line
// typed without a catalogue product.
enum class CuloareLinieDocument { Produs, ProdusFaraValidareStoc, TextLiber };
