// Code page 437 for the database texts: the characters it has are kept (é, ñ, ô, ü ...),
// others are transliterated; anything left over is an error for the caller to report.
'use strict';

// Code page 437 from 0x80 to 0xFF.
const upperHalf =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»' +
  '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
  'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

const toByte = new Map();
for (let i = 0; i < upperHalf.length; i++) toByte.set(upperHalf[i], 0x80 + i);
// Letters worth keeping in names: the accented Latin letters of the upper half.
const keptLetters = new Set('ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜáíóúñÑß');

const special = {
  'ø': 'o', 'Ø': 'O', 'ł': 'l', 'Ł': 'L', 'đ': 'd', 'Đ': 'D', 'ı': 'i', 'ß': 'ss', 'œ': 'oe', 'Œ': 'OE',
  'ð': 'd', 'þ': 'th', 'Þ': 'Th', '\u2018': "'", '\u2019': "'", '\u02bb': "'", '\u02bc': "'", '\u02be': "'",
  '\u02bf': "'", '`': "'", '\u2013': '-', '\u2014': '-', '\u00a0': ' ',
};

// Returns { text, bytes } or throws with the character at fault.
function toCp437(input, what) {
  let text = '';
  for (const ch of input.normalize('NFC')) {
    if (ch.charCodeAt(0) >= 32 && ch.charCodeAt(0) < 127) text += ch;
    else if (keptLetters.has(ch) && ch !== 'ß') text += ch;
    else if (special[ch] !== undefined) text += special[ch];
    else {
      const plain = ch.normalize('NFD').replace(/[\u0300-\u036f]/g, '');
      const again = plain.normalize('NFC');
      if (again.length === 1 && (keptLetters.has(again) || (again.charCodeAt(0) >= 32 && again.charCodeAt(0) < 127))) {
        text += again;
      } else if ([...plain].every((c) => c.charCodeAt(0) >= 32 && c.charCodeAt(0) < 127)) {
        text += plain;
      } else {
        throw new Error(`${what}: no code page 437 form for "${ch}" in "${input}"`);
      }
    }
  }
  const bytes = [];
  for (const ch of text) {
    const c = ch.charCodeAt(0);
    bytes.push(c < 128 ? c : toByte.get(ch));
  }
  return { text, bytes };
}

module.exports = { toCp437, upperHalf };
